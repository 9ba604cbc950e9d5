/*
 * Carries the DXF options from the workspace into the dialog and back. Open fills the lists and
 * radios, the layer clicks and Browse change them, and Ok turns them into m_chosen and m_target
 * for the export. m_selected runs parallel to m_names, so whatever refills the names has to reset
 * the selection too.
 */
#include "output/DxfOutputForm.h"

#include "drawing/GraphicContainer.h"
#include "model/LineFieldBook.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "output/JobExport.h"
#include "platform/FileDialog.h"
#include "platform/Paths.h"

std::filesystem::path ResolveDxfTarget(const std::string& typed, const std::string& jobFolder) {
    return ResolveTypedTarget(typed, jobFolder, "DXF").file;
}

void DxfOutputForm::Open(const MapObj* store, const std::string& activeName) {
    const Workspace& workspace = theWorkspace();
    m_names.clear();
    if (store)
        for (const auto& [name, drawing] : store->GetGraphicContainers())
            if (drawing && !drawing->IsMarkedDeleted()) m_names.push_back(drawing->GetName());
    m_activeName = activeName;
    m_currentLayer = true;
    // Needs m_names and m_activeName already set, as it sizes the selection by one and matches the
    // other.
    OnCurrentLayer();
    // The job's folder and name, as a path of this system.
    m_fileName = CorePath(FsPath(workspace.GetJobFolder()) / FsPath(workspace.GetJobName())).value_or("");
    m_sameLayer = workspace.GetTxtLayer() == 1;
    const int16_t version = workspace.GetDxfVersion();
    // A stored version with no radio of its own shows as -1, and Ok then leaves the workspace's
    // value alone.
    m_version = version == kDxfVersion12 || version == kDxfVersion14 || version == kDxfMapInfo ? version : -1;
    const int16_t format = workspace.GetDxfSquareMetreFormat();
    m_squareMetreFormat = format >= kDxfSqmRomanSimplex && format <= kDxfSqmSuperscript ? format : -1;
}

void DxfOutputForm::OnCurrentLayer() {
    // If no name equals the active one, nothing stays selected.
    m_selected.assign(m_names.size(), false);
    for (size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i] == m_activeName) m_selected[i] = true;
}

void DxfOutputForm::OnAllLayers() { m_selected.assign(m_names.size(), true); }

bool DxfOutputForm::Ok() {
    Workspace& workspace = theWorkspace();
    m_chosen.clear();
    // Both lengths are checked because the lists are public and may differ.
    for (size_t i = 0; i < m_names.size() && i < m_selected.size(); ++i)
        if (m_selected[i]) m_chosen.push_back(m_names[i]);
    if (m_squareMetreFormat >= 0) workspace.SetDxfSquareMetreFormat(static_cast<int16_t>(m_squareMetreFormat));
    std::string name = m_fileName;
    // Only the copy is trimmed; the edit keeps what was typed.
    TrimBlanks(name);
    if (name.empty()) return false;
    m_target = ResolveDxfTarget(name, workspace.GetJobFolder());
    workspace.SetDxfLayer(m_currentLayer ? 0 : 1);
    workspace.SetTxtLayer(m_sameLayer ? 1 : 0);
    if (m_version >= 0) workspace.SetDxfVersion(static_cast<int16_t>(m_version));
    return true;
}

void DxfOutputForm::Browse() {
    FileOpenRequest request;
    request.initialFolder = BrowseStartFolder();
    request.fileName = "*.DXF";
    // Names here are case-sensitive, and "(*.DXF)" would match no file.
    request.filter = "DXF Files (*.DXF)|*.DXF;*.dxf|All Files (*.*)|*.* ||";
    // Cancelling leaves the file name unchanged.
    if (std::optional<std::string> chosen = FileDialogs().AskOpenFileName(request)) m_fileName = *chosen;
}
