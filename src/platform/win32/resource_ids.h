#pragma once
// Identifiers of the resources stored in Kaleidra.scr (kaleidra.rc).

#define KALEIDRA_IDI_PROGRAM 1
#define KALEIDRA_IDB_PREVIEW 101
// The system's screen-saver list names a saver by its string 1.
#define KALEIDRA_IDS_DESCRIPTION 1
