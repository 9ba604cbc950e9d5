#pragma once
// What a user types into a dialog's box, read as a grid cell is read
// (ReadTypedBearing, ReadTypedNumber, ReadTypedWholeNumber: the whole box
// is the value). Each answers true with the value, or shows its refusal
// (caption "Warning") and answers false with `value` untouched; the
// dialog then stays open on that box.

#include <string>
#include <string_view>
#include <vector>

#include "model/BearingParser.h"
#include "model/RouteString.h"
#include "model/TokenReader.h"
#include "platform/Format.h"
#include "platform/Services.h"

// The grids' messages, and those of the kinds the grids have no cell of.
inline constexpr const char* kInvalidBearing = "Invalid Bearing !";
inline constexpr const char* kInvalidDistance = "Invalid Distance !";
inline constexpr const char* kInvalidCoordinate = "Invalid Coordinate !";
inline constexpr const char* kInvalidNumber = "Invalid Number !";
inline constexpr const char* kInvalidArea = "Invalid Area !";

inline bool RefuseTypedBox(const char* message) {
    Messages().MessageBox(message, "Warning", MsgButtons::Ok, MsgIcon::Warning);
    return false;
}

// A packed ddd.mmss bearing: minutes and seconds below 60.
inline bool ReadBearingBox(std::string_view text, double& value) {
    return ReadTypedBearing(text, value) || RefuseTypedBox(kInvalidBearing);
}

// A kind of number a box holds: the message that refuses it and the
// largest size a survey gives it (model/SurveyLimits.h), either side of 0.
struct TypedKind {
    const char* refusal;
    double limit;
};
inline constexpr TypedKind kCoordinateKind{kInvalidCoordinate, kSurveyCoordinateLimit};
inline constexpr TypedKind kDistanceKind{kInvalidDistance, kSurveyDistanceLimit};
inline constexpr TypedKind kAreaKind{kInvalidArea, kSurveyAreaLimit};
// Heights of texts, sizes of labels and symbols.
inline constexpr TypedKind kSizeKind{kInvalidNumber, kSurveySizeLimit};
// Scale factors, tolerances and the other plain numbers.
inline constexpr TypedKind kNumberKind{kInvalidNumber, kSurveyNumberLimit};
// Every kind, for those who check them all.
inline constexpr TypedKind kTypedKinds[] = {kCoordinateKind, kDistanceKind, kAreaKind, kSizeKind,
                                            kNumberKind};

// Any number of the kind, signed.
inline bool ReadNumberBox(std::string_view text, double& value, const TypedKind& kind) {
    return ReadTypedNumber(text, value, kind.limit) || RefuseTypedBox(kind.refusal);
}

// A number of the kind above 0.
inline bool ReadPositiveBox(std::string_view text, double& value, const TypedKind& kind) {
    double typed = 0.0;
    if (!ReadTypedNumber(text, typed, kind.limit) || !(typed > 0.0)) return RefuseTypedBox(kind.refusal);
    value = typed;
    return true;
}

// A length: a distance above 0.
inline bool ReadLengthBox(std::string_view text, double& value) {
    return ReadPositiveBox(text, value, kDistanceKind);
}

// Digits only, at most `limit`: a count, a size, a scale.
inline bool ReadWholeNumberBox(std::string_view text, int limit, int& value) {
    return ReadTypedWholeNumber(text, limit, value) || RefuseTypedBox(kInvalidNumber);
}

// The text after a leading minus (blanks before it aside) with `negative`
// set; the text as it is otherwise. The minus belongs to the number only
// when the number follows it at once: "- 5" holds a blank inside, as "12 5"
// does, and is handed on whole for the reader to refuse.
inline std::string_view UnsignedPart(std::string_view text, bool& negative) {
    const size_t first = text.find_first_not_of(' ');
    negative = first != std::string_view::npos && text[first] == '-' && first + 1 < text.size() &&
               text[first + 1] != ' ' && text[first + 1] != '\t';
    return negative ? text.substr(first + 1) : text;
}

// Digits with an optional leading minus, at most `limit` either way.
inline bool ReadSignedWholeNumberBox(std::string_view text, int limit, int& value) {
    bool negative = false;
    int typed = 0;
    if (!ReadWholeNumberBox(UnsignedPart(text, negative), limit, typed)) return false;
    value = negative ? -typed : typed;
    return true;
}

// ---- The id boxes of the definition forms and dialogs

// An id that is no whole number from 1 to 999999999 ("1.5", "3x", "1e2",
// "12 5", "0", "1000000000").
inline constexpr const char* kInvalidId = "Invalid ID !";

// Every form or dialog that stores a record under an id typed into a box.
enum class IdBoxForm {
    Lot,             // Define > Lot, and the lots of Island Lot
    Traverse,        // Define > Traverse
    Connectivity,    // Define > Connectivity
    DirectLine,      // Define > Direct Line, and Refix of the volume window
    ConnectionLine,  // Define > Connection Line
    Block,           // Define > Block
    Base,            // Base (its route ID)
    SketchNewLot,    // "Define New Lot" of the drawing window's route picking
    SketchRoute,     // the route dialog of the drawing window's Graphic Define
};

// One id box: what its form stores under the id (for the question before a
// record is replaced), and the largest id it takes (nine digits).
struct IdBox {
    IdBoxForm form;
    const char* record;
    int limit;
};
inline constexpr int kMostTypedId = 999999999;
// The most ids a typed list expands to, as many as a route holds stations.
inline constexpr size_t kMostListedIds = RouteString::kMaxRangeStations;
inline constexpr IdBox kIdBoxes[] = {
    {IdBoxForm::Lot, "Lot", kMostTypedId},
    {IdBoxForm::Traverse, "Traverse", kMostTypedId},
    {IdBoxForm::Connectivity, "Route", kMostTypedId},
    {IdBoxForm::DirectLine, "Route", kMostTypedId},
    {IdBoxForm::ConnectionLine, "Connection Line", kMostTypedId},
    {IdBoxForm::Block, "Block", kMostTypedId},
    {IdBoxForm::Base, "Route ID", kMostTypedId},
    {IdBoxForm::SketchNewLot, "Lot", kMostTypedId},
    {IdBoxForm::SketchRoute, "Route", kMostTypedId},
};

inline constexpr const IdBox& IdBoxOf(IdBoxForm form) {
    for (const IdBox& box : kIdBoxes)
        if (box.form == form) return box;
    return kIdBoxes[0];
}

// The whole box as an id, without telling: blanks around it aside, digits
// only, from 1 (no form files a record 0).
inline bool ReadIdText(std::string_view text, IdBoxForm form, int& value) {
    int typed = 0;
    if (!ReadTypedWholeNumber(text, IdBoxOf(form).limit, typed) || typed < 1) return false;
    value = typed;
    return true;
}

// The box's text less the blanks around it, as an id is compared.
inline std::string IdBoxText(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const size_t begin = text.find_first_not_of(kBlanks);
    if (begin == std::string_view::npos) return {};
    return std::string(text.substr(begin, text.find_last_not_of(kBlanks) + 1 - begin));
}

// The key a record of id `number` is filed under: " 7", "07" and "7" are
// one record, "7".
inline std::string IdKeyOf(int number) { return Format("%d", number); }

// The same, a text that is no id refused with its message.
inline bool ReadIdBox(std::string_view text, IdBoxForm form, int& value) {
    return ReadIdText(text, form, value) || RefuseTypedBox(kInvalidId);
}

// A typed list of ids ("1-3,5,7"; with `signedItems` "-4" too, a lot an
// island lot leaves out): every item a whole id, ranges expanded, at most
// as many ids as a route holds stations. An item that is none is refused
// by name ("Invalid ID : 1e2 !"), `ids` then untouched.
inline std::string InvalidIdItemText(std::string_view item) {
    return Format("Invalid ID : %s !", std::string(item).c_str());
}
inline bool ReadIdListBox(std::string_view text, bool signedItems, std::vector<int32_t>& ids) {
    std::string bad;
    if (ReadTypedWholeNumberList(text, kMostTypedId, signedItems, kMostListedIds, ids, bad)) return true;
    Messages().MessageBox(InvalidIdItemText(bad), "Warning", MsgButtons::Ok, MsgIcon::Warning);
    return false;
}

// Storing under the id of a record the form did not open replaces that
// record: only when the user answers Yes.
inline std::string ReplaceQuestion(IdBoxForm form, std::string_view id) {
    return Format("%s %s Already Exists !\nReplace It ?", IdBoxOf(form).record, std::string(id).c_str());
}
// No is the default: a stray Enter replaces nothing.
inline bool AgreeToReplace(IdBoxForm form, std::string_view id) {
    return Messages().AskYesNoDefaultNo(ReplaceQuestion(form, id), "Warning") == kYes;
}
