/*
 * Exercises a form that keeps a fixed array of volume slots and lists the used ones as text lines.
 * Each test fills the slots through one helper, drives the form and reads back its volumes, lines
 * or remembered slot. Selecting a line remembers the slot behind it; Remove empties that slot and
 * closes the gap, and Add writes to the remembered slot, or to the first free one when none is
 * remembered.
 */
#include <gtest/gtest.h>

#include "output/JilidForm.h"

namespace {

// Slots not named here stay as CalVol's constructor leaves them. The pair {2, 13} gives slot 2 the
// name K13, volume 13 and pages 1 to 9.
std::array<CalVol, JilidForm::kSlots> JilidVolumes(std::initializer_list<std::pair<int, int>> slotsAndNumbers) {
    std::array<CalVol, JilidForm::kSlots> volumes;
    for (auto [slot, number] : slotsAndNumbers) {
        CalVol& volume = volumes[static_cast<size_t>(slot)];
        volume.SetName("K" + std::to_string(number));
        volume.SetVolume(static_cast<int16_t>(number));
        volume.SetStartPage(1);
        volume.SetEndPage(9);
    }
    return volumes;
}

}  // namespace

TEST(JilidForm, ListsUsedSlotsCountedFromOne) {
    JilidForm form(JilidVolumes({{0, 11}, {2, 13}}));
    ASSERT_EQ(form.Lines().size(), 2u);
    EXPECT_EQ(form.Lines()[0], "CalVol ( 1 ) :   K11  11  Page 1 - 9");
    EXPECT_EQ(form.Lines()[1], "CalVol ( 2 ) :   K13  13  Page 1 - 9");
    EXPECT_EQ(form.SlotOfLine(1), 2);
    EXPECT_STREQ(JilidDefaultName(22), "JILID");
    EXPECT_STREQ(JilidDefaultName(23), "JK");
}

TEST(JilidForm, LinesNameTheirOwnSlotsAcrossAGap) {
    JilidForm form(JilidVolumes({{0, 11}, {2, 13}}));
    form.SelectLine(1);
    EXPECT_EQ(form.RememberedSlot(), 2);
    form.Remove();
    EXPECT_EQ(form.Volumes()[0].GetVolume(), 11);
    EXPECT_EQ(form.Volumes()[2].GetVolume(), 0);
    EXPECT_EQ(form.RememberedSlot(), -1);
    ASSERT_TRUE(form.Add("k/contoh", "20", "3", "8"));
    EXPECT_EQ(form.Volumes()[1].GetName(), "K/CONTOH");
    EXPECT_EQ(form.Volumes()[1].GetVolume(), 20);
    EXPECT_EQ(form.Volumes()[1].GetStartPage(), 3);
    EXPECT_EQ(form.Volumes()[1].GetEndPage(), 8);
    EXPECT_EQ(form.Volumes()[0].GetVolume(), 11);
}

TEST(JilidForm, RemoveCompactsAndForgetsTheSlot) {
    JilidForm form(JilidVolumes({{0, 11}, {1, 12}, {2, 13}}));
    form.SelectLine(1);
    form.Remove();
    EXPECT_EQ(form.Volumes()[1].GetVolume(), 13);
    EXPECT_EQ(form.Volumes()[2].GetVolume(), 0);
    EXPECT_EQ(form.Volumes()[4].GetName(), "");
    ASSERT_EQ(form.Lines().size(), 2u);
    EXPECT_EQ(form.Lines()[1].rfind("CalVol ( 2 ) :   K13", 0), 0u);
    // The volume that moved into the removed slot is not written over.
    ASSERT_TRUE(form.Add("NEW", "14", "1", ""));
    EXPECT_EQ(form.Volumes()[1].GetVolume(), 13);
    EXPECT_EQ(form.Volumes()[2].GetVolume(), 14);
}

TEST(JilidForm, AddStopsAtEmptyFieldsAndWhenFull) {
    JilidForm form(JilidVolumes({{0, 11}}));
    // The blank volume ends the input early, yet Add succeeds: slot 1 gets its name, keeps volume
    // 0 and so has no line.
    ASSERT_TRUE(form.Add("only name", "", "", ""));
    EXPECT_EQ(form.Volumes()[1].GetName(), "ONLY NAME");
    EXPECT_EQ(form.Volumes()[1].GetVolume(), 0);
    EXPECT_EQ(form.Lines().size(), 1u);

    JilidForm full(JilidVolumes({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}));
    EXPECT_FALSE(full.Add("X", "6", "1", "2"));
    for (int slot = 0; slot < JilidForm::kSlots; ++slot) EXPECT_EQ(full.Volumes()[slot].GetVolume(), slot + 1);
    // With a slot remembered, Add overwrites it even in a full form.
    full.SelectLine(3);
    ASSERT_TRUE(full.Add("X", "6", "1", "2"));
    EXPECT_EQ(full.Volumes()[3].GetVolume(), 6);
    EXPECT_EQ(full.RememberedSlot(), -1);
}
