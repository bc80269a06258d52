#pragma once
// Identifiers of the pictures stored in Kaleidra.scr (kaleidra.rc).

#define KALEIDRA_IDI_PROGRAM 1
#define KALEIDRA_IDB_PREVIEW 101
