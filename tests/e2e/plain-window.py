#!/usr/bin/env python3
"""Maps a plain X window that paints nothing itself, prints its id and keeps it until killed.

usage: plain-window.py LEFT TOP WIDTH HEIGHT
"""
import ctypes
import signal
import sys

x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XCreateSimpleWindow.restype = ctypes.c_ulong
x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                  ctypes.c_ulong]
x.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XFlush.argtypes = [ctypes.c_void_p]

display = x.XOpenDisplay(None)
if not display:
    sys.exit("plain-window.py: no display")
left, top, width, height = map(int, sys.argv[1:5])
# Grey, so that a picture that never arrives cannot pass for a black one.
window = x.XCreateSimpleWindow(display, x.XDefaultRootWindow(display), left, top, width, height,
                               0, 0, 0x808080)
x.XMapWindow(display, window)
x.XFlush(display)
print(window, flush=True)
signal.pause()
