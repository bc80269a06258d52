#!/usr/bin/env python3
"""Exit status 0 when the stored PASW verifier is one of the password, by an independent PBKDF2.

Usage: verifier_matches.py PASSWORD VERIFIER
"""
import base64
import hashlib
import sys


def unpadded(text):
    return base64.b64decode(text + "=" * (-len(text) % 4))


password, verifier = sys.argv[1], sys.argv[2]
_, scheme, cost, salt, digest = verifier.split("$")
derived = hashlib.pbkdf2_hmac("sha256", password.encode(), unpadded(salt), int(cost[2:]))
sys.exit(0 if scheme == "pbkdf2-sha256" and derived == unpadded(digest) else 1)
