#pragma once
// The observation form "CERAPAN MATAHARI BAGI AZIMUTH": two computed sets
// of an observation side by side, written as sun.txt in the job folder and
// shown in the text editor.

#include <cstdint>
#include <filesystem>

class SolarInfo;

// sun.txt of the open job's folder.
std::filesystem::path SunFormPath();
// Whether the record has the two computed sets the form shows (the pair
// the comparison of its sets kept).
bool HasSunFormSets(const SolarInfo& info);
// Writes the record's form (SolarInfo::WriteForm) into sun.txt through a
// report device of kind 0, then puts a screen device back. 1 when the form
// was written; 0, with sun.txt untouched, when the record has not the two
// sets, or when the file could not be opened.
int16_t WriteSunForm(SolarInfo& record);
// sun.txt in the text editor, not waited for.
void ShowSunForm();
// Why Print wrote nothing: fewer than two computed sets ("Warning").
void WarnSunFormNeedsTwoSets();
