#!/usr/bin/env python3
# The two things the window-play check asks of the X server that xdotool does not do:
#
#   scripts/x11-window.py close WINDOW   ask WINDOW to close as a window manager's close
#                                         button does (a WM_DELETE_WINDOW client message)
#   scripts/x11-window.py other          open a small window of its own, print its id, and keep
#                                         it until stdin closes (the window to alt-tab to)
#
# WINDOW is a decimal or 0x hex window id. Talks to $DISPLAY through libX11 (ctypes: standard
# library only).
import ctypes
import ctypes.util
import sys

lib = ctypes.util.find_library("X11") or "libX11.so.6"
x = ctypes.CDLL(lib)
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XCreateSimpleWindow.restype = ctypes.c_ulong
x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
x.XMapRaised.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XStoreName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_char_p]

ClientMessage = 33
NoEventMask = 0


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def display():
    d = x.XOpenDisplay(None)
    if not d:
        sys.exit("x11-window: cannot open the display (is DISPLAY set?)")
    return d


def close(window):
    d = display()
    ev = XEvent()
    ev.xclient.type = ClientMessage
    ev.xclient.window = window
    ev.xclient.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
    ev.xclient.format = 32
    ev.xclient.l[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
    ev.xclient.l[1] = 0  # CurrentTime
    if not x.XSendEvent(d, window, 0, NoEventMask, ctypes.byref(ev)):
        sys.exit("x11-window: the close message was not sent")
    x.XSync(d, 0)
    x.XCloseDisplay(d)


def other():
    d = display()
    w = x.XCreateSimpleWindow(d, x.XDefaultRootWindow(d), 0, 0, 200, 120, 0, 0, 0xffffff)
    x.XStoreName(d, w, b"other window")
    x.XMapRaised(d, w)
    x.XSync(d, 0)
    print(w, flush=True)
    sys.stdin.read()
    x.XCloseDisplay(d)


if len(sys.argv) == 3 and sys.argv[1] == "close":
    close(int(sys.argv[2], 0))
elif len(sys.argv) == 2 and sys.argv[1] == "other":
    other()
else:
    sys.exit("usage: x11-window.py close WINDOW | other")
