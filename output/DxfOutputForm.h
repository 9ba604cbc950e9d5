#pragma once
// "DXF Layer Setting" without its widgets: which drawings go into the DXF
// file, the file's name and the DXF options of the workspace. The Qt dialog
// (output/ui/DxfOutputDlg) shows it; Generate DXF hands the chosen names
// and the file to GenerateDxfFile.

#include <filesystem>
#include <string>
#include <vector>

class MapObj;

class DxfOutputForm {
public:
    // The job's drawings in store order (not those marked deleted), and
    // which are selected.
    std::vector<std::string> m_names;
    std::vector<bool> m_selected;
    std::string m_activeName;
    // "Current Layer" (else "All Layes"), "Same Layer" (else "Different
    // Layers"), the version radio (12, 14, 0; -1 none) and the square-metre
    // format radio (0-4; -1 none).
    bool m_currentLayer = true;
    bool m_sameLayer = true;
    int m_version = -1;
    int m_squareMetreFormat = -1;
    std::string m_fileName;

    // What OK takes: the selected names in list order and the file.
    std::vector<std::string> m_chosen;
    std::filesystem::path m_target;

    // Filled from the store's drawings, the active one selected, the file
    // name the job folder and job name, the options from the workspace.
    void Open(const MapObj* store, const std::string& activeName);
    // "Current Layer" clicked: only the active drawing selected.
    void OnCurrentLayer();
    // "All Layes" clicked: every drawing selected.
    void OnAllLayers();
    // "&Browse": the file chosen goes into the file name.
    void Browse();
    // False, the dialog staying open on the file name, when it is empty.
    // Else the names, the format and the options go back, and the file name
    // becomes the target: trimmed, its file name upper-cased and given
    // ".DXF" ("plan" PLAN.DXF, "plan." PLAN.DXF, "a.dxf" A.DXF); a Windows
    // path is mapped to this system's folders, a bare name goes into the
    // job folder, folder names keep their case.
    bool Ok();
};

// The file name rule of OK on its own.
std::filesystem::path ResolveDxfTarget(const std::string& typed, const std::string& jobFolder);
