// Bringing deleted points, lines and texts back into their drawing.

#include <cstdlib>
#include <string>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "model/Location.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "platform/Codes.h"
#include "platform/Format.h"

namespace {

constexpr char kUndeleteNothingText[] = "No Delete Object Found !";

}  // namespace

// Takes one entry out of the deleted list and gives its ownership to the caller. The position must
// be valid. Objects and kinds are parallel lists, and m_deletedIndex maps each kept object to its
// position, so all three change together.
std::unique_ptr<CObject> GraphicContainer::TakeDeleted(size_t position) {
    std::unique_ptr<CObject> object = std::move(m_deletedObjects[position]);
    m_deletedIndex.erase(object.get());
    if (m_restoringAll) {
        // Undelete All empties the lists once at its end.
        m_deletedKinds[position].clear();
        return object;
    }
    m_deletedObjects.erase(m_deletedObjects.begin() + static_cast<std::ptrdiff_t>(position));
    m_deletedKinds.erase(m_deletedKinds.begin() + static_cast<std::ptrdiff_t>(position));
    // The entries behind the gap have moved down by one: after position 1 of four is removed, the
    // former 2 and 3 are indexed as 1 and 2.
    for (size_t i = position; i < m_deletedObjects.size(); ++i)
        m_deletedIndex[m_deletedObjects[i].get()] = i;
    return object;
}

int16_t GraphicContainer::RestoreDeleted(size_t position) {
    if (position >= m_deletedObjects.size() || position >= m_deletedKinds.size() ||
        !m_deletedObjects[position])
        return 0;
    const int kind = std::atoi(m_deletedKinds[position].c_str());
    CObject* object = m_deletedObjects[position].get();
    auto* point = dynamic_cast<Discrete*>(object);
    auto* line = dynamic_cast<Linear*>(object);
    auto* text = dynamic_cast<GraphicText*>(object);
    // An entry whose kind does not match its object stays kept.
    if (!((kind == kDeletedPoint && point) || (kind == kDeletedLine && line) ||
          (kind == kDeletedText && text)))
        return 0;
    // The list gives up ownership before the object is added to the drawing, so it is not owned
    // twice. `position` must not be used after this, since the lists may have shifted.
    TakeDeleted(position).release();
    switch (kind) {
    case kDeletedPoint:
        AddPoint(point);
        point->Draw();
        break;
    case kDeletedLine: {
        std::vector<Location*> vertices = line->GetVertices();
        Location* first = nullptr;
        Location* last = nullptr;
        // A line without a vertex list is handled through its two end points.
        if (vertices.empty() && line->GetEndPoints(first, last)) vertices = {first, last};
        for (Location* vertex : vertices) {
            if (!vertex) continue;
            if (const CObject* owner = dynamic_cast<Discrete*>(vertex->GetPointFeature())) {
                // A point of this line that is still deleted comes back first, so the line does
                // not return without it. A point met twice is no longer in the index the second
                // time and is skipped.
                if (auto kept = m_deletedIndex.find(owner); kept != m_deletedIndex.end())
                    RestoreDeleted(kept->second);
            }
            vertex->AttachLine(line);
        }
        if (auto* survey = dynamic_cast<SurveyLine*>(line))
            AddSurveyLine(survey);
        else
            AddLine(line);
        line->Draw();
        break;
    }
    default:
        AddText(text);
        text->Draw(kRasterDraw);
        break;
    }
    return 1;
}

// Restores the last entry of the list. That can bring back more than one object, because a line
// also restores its deleted points.
int16_t GraphicContainer::Undelete() {
    if (m_deletedIndex.empty()) {
        theOutputDevice().ShowMessage(kUndeleteNothingText);
        return 0;
    }
    return RestoreDeleted(m_deletedObjects.size() - 1);
}

int16_t GraphicContainer::UndeleteAll() {
    const size_t count = m_deletedIndex.size();
    if (count == 0) {
        theOutputDevice().ShowMessage(kUndeleteNothingText);
        return 0;
    }
    const std::string question = Format(
        "Are You Sure You Want To Undelete All(%d) Deleted Objects ?", static_cast<int>(count));
    if (theOutputDevice().AskYesNo(question, "Confirmation") == kNo) return 0;
    m_restoringAll = true;
    // While m_restoringAll is set, taken entries leave empty slots and positions stay fixed. If a
    // line in slot 0 brings back its point from slot 2, the loop finds slot 2 empty and passes
    // over it.
    for (size_t i = 0; i < m_deletedObjects.size(); ++i)
        if (m_deletedObjects[i]) RestoreDeleted(i);
    m_restoringAll = false;
    // Entries that could not come back stay kept, in their order.
    std::vector<std::unique_ptr<CObject>> objects;
    std::vector<std::string> kinds;
    m_deletedIndex.clear();
    for (size_t i = 0; i < m_deletedObjects.size(); ++i) {
        if (!m_deletedObjects[i]) continue;
        // The new position is the size before the push, and the pointer is read before it is moved
        // away. Slots {empty, A, empty, B} become A at 0 and B at 1.
        m_deletedIndex.emplace(m_deletedObjects[i].get(), objects.size());
        objects.push_back(std::move(m_deletedObjects[i]));
        kinds.push_back(i < m_deletedKinds.size() ? m_deletedKinds[i] : std::string());
    }
    m_deletedObjects = std::move(objects);
    m_deletedKinds = std::move(kinds);
    return 1;
}

// Destroys the kept objects for good. The index goes first because its keys point to them.
void GraphicContainer::ClearDeleted() {
    m_deletedIndex.clear();
    m_deletedKinds.clear();
    m_deletedObjects.clear();
}
