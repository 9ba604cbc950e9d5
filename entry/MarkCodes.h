#pragma once
// The field-book grid's mark-type tables: the text of a boundary mark in a
// cell and its numeric code in the job. Three code sets, one per survey
// region; the workspace's region mode picks the one in force. These are the
// grid's own tables; the model keeps its abbreviation table apart.
//
// Texts compare without regard to ASCII case.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The lookups set `code` to 0 first; 1 with the code of a known text, else
// 0. The default and region-21 sets compare the whole text; the region-22
// set compares the leading three letters (two for "ON", "NN", "NM").
int16_t MarkCodeDefaultSet(std::string_view text, int16_t& code);
int16_t MarkCodeSet21(std::string_view text, int16_t& code);
int16_t MarkCodeSet22(std::string_view text, int16_t& code);
// The set of the workspace's region mode.
int16_t MarkCodeFromText(std::string_view text, int16_t& code);

// The text of a code, one table for every region: 1 with the text, 0 and an
// empty text for a code the table does not list.
int16_t MarkTextFromCode(int code, std::string& text);

// One item of a mark-type cell's popup menu: command id, menu text (with
// its '&' accelerator) and the text choosing it writes into the cell.
struct MarkMenuItem {
    int id;
    const char* menuText;
    const char* cellText;
};

// The popup items of a region mode, in menu order.
std::span<const MarkMenuItem> MarkMenuItems(int16_t regionMode);
// The cell text of a chosen item id: 1 with the text, 0 for an id no popup
// holds.
int16_t MarkTextFromMenuItem(int id, std::string& text);
