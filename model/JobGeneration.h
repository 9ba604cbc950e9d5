#pragma once

#include <cstdint>

// A count that moves on at every change to what a save of the job writes
// that the store sees: whatever moves JobGeneration, the store's
// collections filed and emptied, drawings' texts and features, the job's
// particulars. The hourly save compares it with the count at the last
// whole step of a command (WholeStep, model/AutoSave.h). A change it does
// not count only costs that save a chance, never lets it write half a
// step: what the save writes inside a command is judged by the job's
// bytes.
class JobChanges {
public:
    static uint64_t Current() { return s_count; }
    static void Bump() { ++s_count; }

private:
    inline static uint64_t s_count = 1;
};

// A count that moves on at every change to what a lot's ring is made of:
// the current store, its stations and lines (filed, taken out, renamed),
// station coordinates, line values and ends, and definitions' routes.
// Whatever is built from them (a lot's ring for hit tests) keeps the count
// it was built at and is built again once the count has moved on, so no
// path that edits the job has to know about the caches. The job is edited
// on one thread.
class JobGeneration {
public:
    static uint64_t Current() { return s_count; }
    static void Bump() {
        ++s_count;
        JobChanges::Bump();
    }

private:
    inline static uint64_t s_count = 1;
};
