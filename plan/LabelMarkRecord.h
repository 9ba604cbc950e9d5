#pragma once
// Who made each text of a job's drawings (GraphicText::GetMaker), kept in
// the job file after its last record: the drawings' own records stay as
// every reader of the job file knows them, and labelling again after a save
// still tells the labelling's texts from the user's.
//
// The record is its tag, a count, then for each text not made by hand the
// index the archive wrote the text under (dword) and its maker byte, in the
// order of the indexes. The job file reads it by its tag
// (model/JobFile.cpp).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class Archive;
class GraphicContainer;
class GraphicText;
class MapObj;

inline constexpr char kLabelMarkTag[] = "LABELMARKS";
// Follows the marks: what they were written for (their count, how many
// objects the archive held, and a digest of each entry and the text it
// names), so that marks cut short, lowered, or of another save of the job
// are told from this file's own; then the names of the labelled plans that
// were read without a record that could be used (a count, then each name).
// A reader that knows only the marks stops at this tag.
inline constexpr char kLabelSealTag[] = "LABELSEAL";

// The store's drawings, in its order.
std::vector<GraphicContainer*> DrawingsOf(const MapObj& store);

// Writes the record, its tag first, and its seal, for the texts of
// `drawings` the archive has written, when any of them was not made by
// hand or a plan of them is labelled: true when written. Each plan's
// labels the user moved or edited since they were laid are marked so
// first (Plan::SettleLabelMarks).
bool WriteLabelMarks(Archive& ar, const std::vector<GraphicContainer*>& drawings);

// Marks read and not yet taken: they are taken only once their seal shows
// that they are whole and belong to the texts they name.
struct ReadMarks {
    std::vector<std::pair<GraphicText*, uint8_t>> marks;
    // What the entries read come to.
    uint32_t entries = 0;
    uint64_t digest = 0;
    bool read = false;
    // The seal matched them.
    bool sealed = false;
    // The plans the seal names as read, in their turn, without a record
    // that could be used.
    std::vector<std::string> unknownPlans;
};

// Reads the record, after its tag, into `read`; an entry naming anything
// but a text of `drawings` spoils the digest. A damaged record (cut short,
// an index naming nothing read, indexes not rising, a text marked as made
// by hand) raises the archive's error and leaves `read` unread.
void ReadLabelMarks(Archive& ar, const std::vector<GraphicContainer*>& drawings, ReadMarks& read);
// Reads the seal, after its tag: `read.sealed` when it matches the marks
// read just before it in this archive.
void ReadLabelSeal(Archive& ar, ReadMarks& read);
// Marks the texts of a sealed record; each plan marked then takes its
// labels as they stand as laid. Without one, every labelled plan of
// `drawings` is told that who made its texts is not known
// (Plan::SetLabelMarksUnknown): a record is used whole or not at all.
void TakeLabelMarks(const std::vector<GraphicContainer*>& drawings, const ReadMarks& read);
