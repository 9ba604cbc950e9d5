#pragma once
// A few threads that share out numbered pieces of one piece of work: the
// bands of an image the drawing window sets its thin lines in. The caller
// works too and returns when every piece is done; each piece is done once,
// by one thread, so pieces that touch disjoint memory give the same result
// however they are shared out. The threads are made when first needed and
// wait between calls; a call may be begun and left to them while the
// caller goes on. No Qt here.

#include <functional>

namespace band_pool {

// Threads that take part besides the caller (0: the caller alone).
int Helpers();

// Calls work(0) .. work(count - 1), each once, spread over the helpers and
// the calling thread. One call at a time: a call made while another runs
// (from another thread, or from inside the work) does its pieces alone.
void Run(int count, const std::function<void(int)>& work);

// The same begun on the helpers alone while the caller goes on with other
// work: false (nothing begun) when there are no helpers or a call is under
// way. `work` must last until Finish, which the same thread must call: it
// does the pieces not yet taken itself and waits for the rest.
bool Start(int count, const std::function<void(int)>& work);
void Finish();
// Whether every piece of the call begun is done.
bool Done();

}  // namespace band_pool
