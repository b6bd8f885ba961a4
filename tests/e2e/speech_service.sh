# shellcheck shell=bash
# shellcheck disable=SC2154,SC2034  # work, said, socket and fail are the sourcing script's; service is for it
# A private speech-dispatcher for the speech end-to-end scripts, on the script's socket: its
# generic module writes each line it is given to the said file, or, with "paced", says it through
# the paced test voice (paced_voice.sh), which takes about a real voice's time a line and notes
# each line's begin and end, with the clock, in the said file. Uses the script's work, said and
# socket, and its fail.

# start_speech_service [paced]: starts it, waits for its socket and sets service to its process.
start_speech_service() {
  local synth="printf '%s\\\\n' \\'\$DATA\\' >> $said"
  [[ ${1:-} == paced ]] && synth="sh $(dirname "$E2E_LIB")/paced_voice.sh $said \\'\$DATA\\'"
  mkdir -p "$work/conf/modules"
  cat >"$work/conf/speechd.conf" <<CONF
AddModule "generic" "sd_generic" "generic.conf"
DefaultModule generic
LanguageDefaultModule "en" "generic"
AudioOutputMethod "alsa"
AudioALSADevice "null"
CONF
  cat >"$work/conf/modules/generic.conf" <<CONF
GenericExecuteSynth "$synth"
AddVoice "en" "MALE1" "en"
# One line a message, as the game sent it: the module cuts a message at these marks (by default
# its full stops and commas), and no game line has a tilde.
GenericDelimiters "~"
GenericMaxChunkLength 100000
CONF
  speech-dispatcher -s -t 0 -C "$work/conf" -c unix_socket -S "$socket" \
    >"$work/service.log" 2>&1 &
  service=$!
  local deadline=$((SECONDS + 30))
  until [[ -S "$socket" ]]; do
    ((SECONDS < deadline)) || fail "the speech service did not start"
    sleep 0.1
  done
}
