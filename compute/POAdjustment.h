#pragma once
// What the "Adjusted PO Values" dialog does to the job: the rows of its
// list, Reset and Print. The dialog only wires these to its controls.
//
// PO lines are the job's lines of kind 4, taken in the line collection's
// order.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class AdjustedPOValues {
public:
    // Horizontal scroll extent the dialog gives its list.
    static constexpr int kListExtent = 1500;
    // Name of the listing Print writes into the job folder.
    static constexpr const char* kListingName = "POAdj.ln";

    // One row per PO line: from, to, plan bearing and distance, followed by
    // the adjusted bearing and distance while the line is adjusted.
    static std::vector<std::string> FillList();

    // Every PO line uses its plan values again (adjusted flag 0); the
    // adjusted values stay stored. Answers the rows filled again.
    static std::vector<std::string> Reset();

    // Writes the listing of every PO line with its stored adjusted values,
    // adjusted or not, into the job folder and shows it in the text editor.
    // 1; 0 after "Error Open File !" when the file cannot be created.
    static int16_t Print();

    // Where Print writes: the job folder's POAdj.ln; empty without a job
    // folder.
    static std::filesystem::path ListingPath();
};
