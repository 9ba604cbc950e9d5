#pragma once
// The drawing window's routes of printing and the plan conversions: File >
// Print, Window Print (Print in the sketch and submission-file windows), CP
// To Tiff File, CP To HPGL and Polygon Change Rotation.

class CommandMap;
class CCadView;
class CadViewWidget;

void MapPrintCommands(CommandMap& map, CCadView& view, CadViewWidget* widget);
