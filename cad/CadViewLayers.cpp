// The drawing view's side of the layer commands: the layer dialogs, taking
// an overlay off or making it current, the selection prompt, and letting
// go of a layer that is about to be deleted.

#include "cad/CadView.h"
#include "cad/LayerForms.h"
#include "drawing/GraphicContainer.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "platform/Services.h"

// The dialog edits a form, so mode, name and kind change only when it answers 1, and a cancel
// leaves them as they were. The kind passed in does not reach the form; it is output only.
int16_t CCadView::ChooseLayer(char& mode, std::string& name, int16_t& kind) {
    LevelForm form;
    form.m_mode = mode;
    form.m_levelName = name;
    form.Open(theMapObj(), &m_overlays);
    if (TheCadLayerDialogs().Level(form) != 1) return 0;
    mode = form.m_mode;
    name = form.m_levelName;
    kind = form.m_kind;
    return 1;
}

int16_t CCadView::InputLayerName(std::string& name) {
    LayerNameForm form;
    form.name = name;
    form.store = theMapObj();
    form.Open();
    if (TheCadLayerDialogs().LayerName(form) != 1) return 0;
    name = form.name;
    return 1;
}

int16_t CCadView::InputLayerMerge(LayerMergeChoice& choice) {
    MergeLayerForm form;
    // Source and target go in but are not read back; only the mode and the two points come out,
    // and only on answer 1.
    form.source = choice.source;
    form.target = choice.target;
    form.Open();
    if (TheCadLayerDialogs().MergeLayer(form) != 1) return 0;
    choice.mode = form.mode;
    choice.sourceX = form.sourceX;
    choice.sourceY = form.sourceY;
    choice.targetX = form.targetX;
    choice.targetY = form.targetY;
    return 1;
}

// Returns 0 and changes nothing when the name is not among the overlays. The view lets go of its
// pointer only; the container itself is not deleted here.
int16_t CCadView::RemoveOverlay(const std::string& name) {
    const auto it = m_overlays.find(name);
    if (it == m_overlays.end()) return 0;
    GraphicContainer* overlay = it->second;
    // The entry goes first, so that the title and the redraw below are made without this overlay.
    m_overlays.erase(it);
    if (overlay) {
        const ClipRect& clip = *m_clipRect;
        overlay->Undisplay({clip.GetLeft(), clip.GetTop(), clip.GetRight(), clip.GetBottom()});
    }
    if (m_overlayInHand == overlay) m_overlayInHand = nullptr;
    if (m_flags.overlayCount > 0) m_flags.overlayCount = static_cast<int16_t>(m_flags.overlayCount - 1);
    UpdateLayerTitle();
    OnRegenerate();
    return 1;
}

// Swaps the named overlay with the current drawing. With A current and B an overlay, B becomes
// current and A goes among the overlays, so the count holds; with no current drawing one overlay
// fewer remains and the count drops by one.
int16_t CCadView::ActivateOverlay(const std::string& name) {
    const auto it = m_overlays.find(name);
    if (it == m_overlays.end()) return 0;
    GraphicContainer* overlay = it->second;
    m_overlays.erase(it);
    if (m_container) m_overlays[m_container->GetName()] = m_container;
    else if (m_flags.overlayCount > 0)
        m_flags.overlayCount = static_cast<int16_t>(m_flags.overlayCount - 1);
    m_container = overlay;
    // Layer finds the window by the layer it edits.
    m_port.SetDrawingName(overlay ? overlay->GetName() : std::string());
    return 1;
}

void CCadView::SetLayerTitle(const std::string& title) { m_port.SetTitle(title); }

int16_t CCadView::PromptSelectPoint(double& x, double& y) {
    static const char* const kPrompt = "'R'egerate 'Z'oom 'U'nzoom 'P'an 'S'napSel 'F'reeSel 'C'ancel";
    FrameService& frame = Frame();
    frame.SetStatusText(0, kPrompt);
    constexpr double kUnzoom = 0.2;
    const LeaveWatch leave;
    for (;;) {
        const int input = m_port.WaitPromptInput();
        if (input == kPromptLeft) NoteLeftDrawing();
        if (input == 0 || input == kPromptRightButton || input == kPromptLeft) return 0;
        switch (input) {
        case 27:
        case 'C': return 0;
        case 'F':
            if (PickPoint(x, y) == 1) return 1;
            break;
        case 'S': {
            Location* picked = nullptr;
            if (m_container && m_container->PickPoint(picked) == 1 && picked) {
                // The snap answers with the picked location's own coordinates, not with the
                // pointer's position.
                picked->GetXY(x, y);
                return 1;
            }
            break;
        }
        case 'R': OnPlotAll(); break;
        case 'Z': OnZoomIn(); break;
        case 'U': ZoomByFactor(kUnzoom); break;
        case 'P': OnPan(); break;
        default: continue;  // other keys change nothing
        }
        // A pick, zoom or pan the user left by a press outside ends the
        // prompt too.
        if (leave.Left()) return 0;
        // The command just run may have put its own text in the status bar, as PickPoint does when
        // it is aborted.
        frame.SetStatusText(0, kPrompt);
    }
}

void CCadView::CloseLayerWindow() {
    // These container pointers are dropped before the window closes, so a layer deleted afterwards
    // is not reached through them.
    m_container = nullptr;
    m_overlayInHand = nullptr;
    m_overlays.clear();
    m_flags.overlayCount = 0;
    SetTextInHand(nullptr);
    m_port.SetDrawingName(std::string());
    if (theWorkspace().GetActiveCadView() == this) theWorkspace().SetActiveCadView(nullptr);
    m_port.CloseWindow();
}

// Call it once the container carries its new name: the map key and the window's drawing name are
// both read from GetName().
void CCadView::OnLayerRenamed(const std::string& oldName) {
    if (const auto it = m_overlays.find(oldName); it != m_overlays.end() && it->second) {
        GraphicContainer* overlay = it->second;
        m_overlays.erase(it);
        m_overlays[overlay->GetName()] = overlay;
    }
    if (m_container) m_port.SetDrawingName(m_container->GetName());
}
