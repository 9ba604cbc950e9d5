#include "compute/POAdjustment.h"

#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "output/ReportDevice.h"
#include "output/ReportViewers.h"
#include "platform/Codes.h"
#include "platform/Format.h"

namespace {

constexpr uint8_t kNotAdjusted = 0;

template <typename Visit>
void ForEachPOLine(Visit visit) {
    MapObj* store = theMapObj();
    if (!store) return;
    for (const auto& entry : store->GetLines()) {
        ReducedLine* line = entry.second.get();
        if (line && line->GetKind() == kLinePO) visit(*line);
    }
}

}  // namespace

std::vector<std::string> AdjustedPOValues::FillList() {
    std::vector<std::string> rows;
    ForEachPOLine([&rows](const ReducedLine& line) {
        const char* from = line.GetFromName().c_str();
        const char* to = line.GetToName().c_str();
        const double bearing = line.GetBearing().GetValue();
        const double distance = line.GetDistance().GetMetres();
        if (line.IsAdjusted())
            rows.push_back(Format("%-7s %-7s %8.4lf %10.3lf   %8.4lf %10.3lf", from, to, bearing,
                                  distance, line.GetAdjustedBearing().GetValue(),
                                  line.GetAdjustedDistance().GetMetres()));
        else
            rows.push_back(Format("%-7s %-7s %8.4lf %10.3lf", from, to, bearing, distance));
    });
    return rows;
}

std::vector<std::string> AdjustedPOValues::Reset() {
    ForEachPOLine([](ReducedLine& line) { line.SetAdjusted(kNotAdjusted); });
    return FillList();
}

std::filesystem::path AdjustedPOValues::ListingPath() {
    const std::filesystem::path folder = theWorkspace().JobFolderPath();
    if (folder.empty()) return {};
    return folder / kListingName;
}

int16_t AdjustedPOValues::Print() {
    const std::filesystem::path path = ListingPath();
    // No report kind: the listing has no headings or footers.
    ReportDevice listing;
    listing.SetFileName(path.string());
    if (path.empty() || !listing.OpenFile()) {
        theOutputDevice().ShowMessage("Error Open File !");
        return kFailed;
    }
    listing.WriteLine("   At       To                             Adj.        Adj.\n");
    listing.WriteLine("Station  Station   Bearing     Distance  Bearing     Distance\n");
    listing.WriteLine(std::string(61, '-') + "\n\n");
    // Every PO line with its stored adjusted values, adjusted or not.
    ForEachPOLine([&listing](const ReducedLine& line) {
        listing.WriteLine(Format("%-7s    %-7s %8.4lf %10.3lf   %8.4lf %10.3lf\n",
                                 line.GetFromName().c_str(), line.GetToName().c_str(),
                                 line.GetBearing().GetValue(), line.GetDistance().GetMetres(),
                                 line.GetAdjustedBearing().GetValue(),
                                 line.GetAdjustedDistance().GetMetres()));
    });
    // The file replaces the old one only here; a listing that could not be
    // written is not shown as if it had been.
    if (!listing.CloseFile()) {
        theOutputDevice().ShowMessage("Error Open File !");
        return kFailed;
    }
    // An editor that cannot show it is named to the user; the listing
    // stays written.
    ShowTextFile(path.string());
    return kDone;
}
