/*
 * Shares numbered pieces of work between the calling thread and a few waiting helper threads.
 * Start claims the pool through m_inUse, publishes the work under m_mutex and wakes the helpers;
 * Finish takes pieces too, waits for the helpers to leave and releases the pool. Run joins the
 * two, or loops alone when the pool cannot be claimed. Pieces are handed out by the atomic m_next,
 * while the other details of a call are guarded by the mutex.
 */
#include "platform/BandPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace band_pool {

namespace {

// At most three helpers: the pieces are memory-bound, and the machine is
// the user's, not ours alone.
constexpr int kMostHelpers = 3;

class Pool {
public:
    Pool() {
        const unsigned cores = std::thread::hardware_concurrency();
        // One core is left to the caller: 2 cores give one helper, 8 give three.
        // hardware_concurrency may answer 0 when it does not know, which gives none.
        const int helpers = cores > 1 ? std::min<int>(kMostHelpers, static_cast<int>(cores) - 1) : 0;
        for (int i = 0; i < helpers; ++i) m_threads.emplace_back([this] { Serve(); });
    }
    ~Pool() {
        {
            // The flag is set under the mutex so that a helper about to wait cannot miss the
            // wake-up and leave join hanging.
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads) t.join();
    }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    int Helpers() const { return static_cast<int>(m_threads.size()); }

    void Run(int count, const std::function<void(int)>& work) {
        if (count <= 0) return;
        // A call made from inside a piece finds m_inUse set and runs its own pieces here, instead
        // of waiting for a call that waits for it.
        if (count == 1 || !Start(count, work)) {
            for (int i = 0; i < count; ++i) work(i);
            return;
        }
        Finish();
    }

    bool Start(int count, const std::function<void(int)>& work) {
        if (count <= 0 || m_threads.empty()) return false;
        bool idle = false;
        if (!m_inUse.compare_exchange_strong(idle, true)) return false;
        {
            const std::lock_guard lock(m_mutex);
            m_work = &work;
            m_count = count;
            // No helper can still be drawing numbers from the previous call, since Finish waited
            // for m_active to reach 0.
            m_next.store(0);
            m_done = 0;
            ++m_generation;
        }
        m_wake.notify_all();
        return true;
    }

    void Finish() {
        if (!m_inUse.load()) return;
        const int mine = Take(*m_work, m_count, m_next);
        std::unique_lock lock(m_mutex);
        m_done += mine;
        // Every helper that took part has left before the work goes.
        m_finished.wait(lock, [this] { return m_done == m_count && m_active == 0; });
        m_work = nullptr;
        lock.unlock();
        m_inUse.store(false);
    }

    bool Done() {
        const std::lock_guard lock(m_mutex);
        return !m_work || (m_done == m_count && m_active == 0);
    }

private:
    static int Take(const std::function<void(int)>& work, int count, std::atomic<int>& next) {
        int done = 0;
        // Each fetch_add gives a number to one thread only. A thread stops at its first number
        // past the end, so m_next may finish above count.
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            work(i);
            ++done;
        }
        return done;
    }

    void Serve() {
        unsigned long long seen = 0;
        std::unique_lock lock(m_mutex);
        for (;;) {
            // The generation keeps a helper from joining the same call twice; the test of m_work
            // keeps one that wakes late out of a call already finished.
            m_wake.wait(lock, [&] { return m_stopping || (m_generation != seen && m_work); });
            if (m_stopping) return;
            seen = m_generation;
            const std::function<void(int)>* work = m_work;
            const int count = m_count;
            // Counted while the lock is still held, so Finish cannot return and let the work go
            // while this helper is using it.
            ++m_active;
            lock.unlock();
            const int done = Take(*work, count, m_next);
            lock.lock();
            m_done += done;
            --m_active;
            if (m_done == m_count && m_active == 0) m_finished.notify_all();
        }
    }

    std::atomic<bool> m_inUse{false};  // one call at a time
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    const std::function<void(int)>* m_work = nullptr;
    int m_count = 0;
    int m_done = 0;
    int m_active = 0;  // helpers at work on this call's pieces
    std::atomic<int> m_next{0};
    unsigned long long m_generation = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

Pool& ThePool() {
    // Created on first use; its destructor joins the helpers at program exit.
    static Pool pool;
    return pool;
}

}  // namespace

int Helpers() { return ThePool().Helpers(); }

void Run(int count, const std::function<void(int)>& work) { ThePool().Run(count, work); }

bool Start(int count, const std::function<void(int)>& work) { return ThePool().Start(count, work); }

void Finish() { ThePool().Finish(); }

bool Done() { return ThePool().Done(); }

}  // namespace band_pool
