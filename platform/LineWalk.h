#pragma once
// The pixels of a thin line from one pixel to another, the last one left
// out as Windows leaves it, and the same walk held to a box: a km-long line
// at working zoom crosses the window in a few hundred pixels, and walking
// the rest of it off the image was most of a redisplay. No Qt here.
//
// Every step moves one pixel along the major axis, so the pixel of step k
// is known without walking: minor(k) = floor((2 k m + n) / (2 n)), n the
// major and m the minor extent. The walk held to a box starts at the first
// step inside it with the error term the full walk has there, and steps as
// the full walk does, so it sets exactly the full walk's pixels in the box.

#include <algorithm>
#include <cstdlib>

class LineWalk {
public:
    LineWalk(long long x0, long long y0, long long x1, long long y1)
        : m_x0(x0),
          m_y0(y0),
          m_dx(std::llabs(x1 - x0)),
          m_dy(-std::llabs(y1 - y0)),
          m_sx(x0 < x1 ? 1 : -1),
          m_sy(y0 < y1 ? 1 : -1) {}

    // Pixels walked in all: one per step of the major axis.
    long long Steps() const { return std::max(m_dx, -m_dy); }

    // Every pixel, in order.
    template <class Put>
    void Walk(Put&& put) const {
        WalkSteps(0, Steps(), put);
    }

    // Where the walk held to a box starts: its first pixel, the error term
    // the full walk has there, and how many pixels it sets in the box (0:
    // none). A caller stepping through the pixels itself steps as
    // WalkSteps does, with StepX, StepY, Dx and Dy.
    struct Run {
        long long x = 0, y = 0, error = 0, count = 0;
    };
    Run RunIn(long long xmin, long long ymin, long long xmax, long long ymax) const {
        const bool xMajor = m_dx >= -m_dy;
        const long long n = Steps(), m = xMajor ? -m_dy : m_dx;
        if (n == 0) return {};
        // Steps whose major coordinate is inside, then whose minor is.
        long long first = 0, last = n - 1;
        Clamp(xMajor ? m_x0 : m_y0, xMajor ? m_sx : m_sy, xMajor ? xmin : ymin, xMajor ? xmax : ymax, first,
              last);
        long long minorFirst = 0, minorLast = m;
        Clamp(xMajor ? m_y0 : m_x0, xMajor ? m_sy : m_sx, xMajor ? ymin : xmin, xMajor ? ymax : xmax, minorFirst,
              minorLast);
        if (minorFirst > minorLast) return {};
        if (m > 0) {
            // minor(k) >= j from k >= (2nj - n) / 2m; minor(k) <= j while
            // k < (2nj + n) / 2m.
            first = std::max(first, CeilDiv(2 * n * minorFirst - n, 2 * m));
            last = std::min(last, CeilDiv(2 * n * minorLast + n, 2 * m) - 1);
        }
        if (first > last) return {};
        return StartAt(first, last - first + 1);
    }

    // The pixels with xmin <= x <= xmax and ymin <= y <= ymax, in order:
    // the same as Walk's in that box.
    template <class Put>
    void WalkIn(long long xmin, long long ymin, long long xmax, long long ymax, Put&& put) const {
        const Run run = RunIn(xmin, ymin, xmax, ymax);
        if (run.count > 0) WalkRun(run, put);
    }

    int StepX() const { return m_sx; }
    int StepY() const { return m_sy; }
    long long Dx() const { return m_dx; }
    long long Dy() const { return m_dy; }

    // A run stepped in fixed point: pixel j of the run is `j` steps along
    // the major axis from its first pixel and `(acc + j * inc) >> kFraction`
    // steps along the minor one, with no test per pixel. The fraction is
    // rounded up, so it is never below the exact one and stays less than
    // one part in 2n above it over the run, while the exact fraction of a
    // step is a whole number of parts in 2n: every pixel is the walk's.
    // count 0: the run is too long for the fraction's precision (step
    // through it instead).
    static constexpr int kFraction = 40;
    struct FixedRun {
        bool xMajor = true;
        unsigned long long acc = 0, inc = 0;
        long long count = 0;
    };
    FixedRun Fixed(const Run& run) const {
        const bool xMajor = m_dx >= -m_dy;
        const long long n = Steps(), m = xMajor ? -m_dy : m_dx;
        // Within the fraction's reach: 2n and every sum below fit, and the
        // rounding over the run stays under one part in 2n.
        constexpr long long kMostSteps = 1LL << 21;
        constexpr long long kMostCount = 1LL << 18;
        if (run.count <= 0 || n <= 0 || n > kMostSteps || run.count > kMostCount ||
            run.count * 2 * n > (1LL << kFraction))
            return {};
        // The step of the run's first pixel, and its fraction (2km + n)
        // mod 2n in parts of 2n.
        const long long k = xMajor ? (run.x - m_x0) * m_sx : (run.y - m_y0) * m_sy;
        const auto twoN = static_cast<unsigned long long>(2 * n);
        const auto parts = static_cast<unsigned long long>((2 * k * m + n) % (2 * n));
        FixedRun fixed;
        fixed.xMajor = xMajor;
        fixed.acc = ((parts << kFraction) + twoN - 1) / twoN;
        fixed.inc = ((static_cast<unsigned long long>(m) << kFraction) + static_cast<unsigned long long>(n) - 1) /
                    static_cast<unsigned long long>(n);
        fixed.count = run.count;
        return fixed;
    }

private:
    static long long FloorDiv(long long a, long long b) {
        const long long q = a / b;
        return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
    }
    static long long CeilDiv(long long a, long long b) { return -FloorDiv(-a, b); }

    // Narrows [first, last] to the steps k whose coordinate start + step·k
    // lies in [low, high].
    static void Clamp(long long start, int step, long long low, long long high, long long& first,
                      long long& last) {
        if (step > 0) {
            first = std::max(first, low - start);
            last = std::min(last, high - start);
        } else {
            first = std::max(first, start - high);
            last = std::min(last, start - low);
        }
    }

    // The walk from step `first` on, `count` pixels, with the error term
    // the walk from the first pixel has there.
    Run StartAt(long long first, long long count) const {
        const bool xMajor = m_dx >= -m_dy;
        const long long n = Steps(), m = xMajor ? -m_dy : m_dx;
        const long long minor = n == 0 ? 0 : FloorDiv(2 * first * m + n, 2 * n);
        const long long i = xMajor ? first : minor, j = xMajor ? minor : first;
        // Each x step adds dy to the error, each y step dx.
        return {m_x0 + m_sx * i, m_y0 + m_sy * j, m_dx + m_dy + i * m_dy + j * m_dx, count};
    }

    template <class Put>
    void WalkSteps(long long first, long long count, Put& put) const {
        WalkRun(StartAt(first, count), put);
    }

    template <class Put>
    void WalkRun(const Run& run, Put& put) const {
        long long x = run.x, y = run.y, error = run.error;
        for (long long k = 0; k < run.count; ++k) {
            put(x, y);
            const long long twice = 2 * error;
            if (twice >= m_dy) {
                error += m_dy;
                x += m_sx;
            }
            if (twice <= m_dx) {
                error += m_dx;
                y += m_sy;
            }
        }
    }

    long long m_x0, m_y0;
    long long m_dx, m_dy;  // |x1 - x0| and -|y1 - y0|
    int m_sx, m_sy;
};
