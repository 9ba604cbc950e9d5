#pragma once
// The observation form "CERAPAN MATAHARI BAGI AZIMUTH": two computed sets
// of an observation side by side, written as sun.txt in the job folder and
// shown in the text editor.

#include <cstdint>
#include <filesystem>

class SolarInfo;

// sun.txt of the open job's folder.
std::filesystem::path SunFormPath();
// Writes the record's form (SolarInfo::WriteForm) into sun.txt through a
// report device of kind 0, then puts a screen device back. 1 when the file
// was opened: it is then created, and left empty when fewer than two sets
// can be shown.
int16_t WriteSunForm(SolarInfo& record);
// sun.txt in the text editor, not waited for.
void ShowSunForm();
