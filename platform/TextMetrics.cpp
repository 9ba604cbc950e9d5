/*
 * Selects the process-wide source of text measurements, with a built-in table behind a null
 * pointer.
 */
#include "platform/TextMetrics.h"

namespace {
const TextMetricsService* g_service = nullptr;
}  // namespace

FixedTextMetrics::FixedTextMetrics() {
    m_face.advance.fill(kAdvance);
    m_face.ascent = kAscent;
    m_face.descent = kDescent;
}

const TextMetricsService& TextMetrics() {
    // Built on the first call, even with a service installed.
    static const FixedTextMetrics fixed;
    return g_service ? *g_service : fixed;
}

void SetTextMetricsService(const TextMetricsService* service) { g_service = service; }
