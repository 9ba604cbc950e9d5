#pragma once
// Which survey definitions of the job run along a line: asked before the
// line is deleted, so that the question names what the deletion breaks.

#include <string>
#include <string_view>
#include <vector>

// The definitions of the current job whose routes pass from one of the two
// stations straight to the other, in either direction: traverses, lots,
// blocks (also along a dividing line), connection lines, coordinate
// connections and direct lines, named as "traverse 1", "lot 2", "block 3",
// "connection line 4", "coordinate connection 5", "direct line 6A", kind
// by kind in that order, each kind in the job's order. Empty without a job.
std::vector<std::string> DefinitionsUsingLine(std::string_view from, std::string_view to);

// "lot 2", "lot 2, traverse 1": the names joined for a question.
std::string JoinDefinitionNames(const std::vector<std::string>& names);
