# A stand-in for the desktop's accessibility bus: owns org.a11y.Bus on the session bus and
# answers its screen-reader flag (the first argument, true or false); "flood" sends the asker
# 64 MB of signals before it answers false.
import sys

import dbus
import dbus.lowlevel
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

FLAG = sys.argv[1] == "true"
FLOOD = sys.argv[1] == "flood"


class Bus(dbus.service.Object):
    @dbus.service.method("org.freedesktop.DBus.Properties", in_signature="ss", out_signature="v",
                         sender_keyword="sender")
    def Get(self, interface, name, sender=None):
        if FLOOD:
            noise = "x" * 65536
            for _ in range(1024):
                signal = dbus.lowlevel.SignalMessage("/org/a11y/bus", "org.a11y.Noise", "Noise")
                signal.set_destination(sender)
                signal.append(noise)
                session.send_message(signal)
            session.flush()
            return dbus.Boolean(False, variant_level=1)
        if interface == "org.a11y.Status" and name == "ScreenReaderEnabled":
            return dbus.Boolean(FLAG, variant_level=1)
        raise dbus.exceptions.DBusException("no such property",
                                            name="org.freedesktop.DBus.Error.UnknownProperty")


DBusGMainLoop(set_as_default=True)
session = dbus.SessionBus()
name = dbus.service.BusName("org.a11y.Bus", session)
Bus(session, "/org/a11y/bus")
GLib.MainLoop().run()
