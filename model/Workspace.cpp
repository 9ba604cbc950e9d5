#include "model/Workspace.h"

#include <utility>

Workspace::Workspace() = default;
Workspace::~Workspace() = default;

void Workspace::SetJobInfo(std::unique_ptr<JobInfo> info) { m_jobInfo = std::move(info); }

namespace {

Workspace& ProgramWorkspace() {
    static Workspace workspace;
    return workspace;
}

Workspace* g_current = nullptr;

}  // namespace

Workspace& theWorkspace() { return g_current ? *g_current : ProgramWorkspace(); }

void SetWorkspace(Workspace* workspace) { g_current = workspace; }
