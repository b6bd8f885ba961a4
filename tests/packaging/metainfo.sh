# Checks of the AppStream metainfo files, shared by the install and package checks.

# metainfo_clean FILE: appstreamcli finds nothing to say about FILE, pedantic hints included.
metainfo_clean() {
  local said
  said=$(appstreamcli validate --pedantic --no-net --no-color "$1" 2>&1) || {
    echo "$said"
    return 1
  }
  [[ "$said" == "✔ Validation was successful." ]] || {
    echo "$said"
    return 1
  }
}

# screenshot_images FILE: the address of each screenshot FILE lists, one a line.
screenshot_images() {
  sed -n 's:.*<image>\(.*\)</image>.*:\1:p' "$1"
}
