#pragma once
// Lets the program breathe during long operations: handles every waiting
// event except user input, so repaints and timers run but no menu command,
// shortcut or click reaches a window while a job is being read or written.

// 1, or 0 when the application is ending.
int PumpWaitingMessages();
// True while PumpWaitingMessages runs: an event handled then comes in the
// middle of the work that pumps, not while the program waits for the user.
bool PumpingWaitingMessages();

// Esc pressed while the pump held user input back (a long draw stops on
// it): answers whether it was, and forgets it.
bool TakeEscapePressed();

// True once the application was asked to quit (or is being torn down).
bool ApplicationEnding();
// Watches for the application's quit from now on; safe to call again.
// The pump and the picking loop call it; the start-up may call it early.
void WatchApplicationEnd();
// For tests that quit an event loop on purpose.
void ResetApplicationEnding();
