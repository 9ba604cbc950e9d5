#pragma once
// What the check before generating the submission files lists: the job
// particulars that go into the files, the field books and the CP numbers of
// the job's plans, with a warning line for each missing item.

#include <string>
#include <vector>

// Survey file number, dates and computation volumes.
void ListJobChecks(std::vector<std::string>& rows);
// The field books (reference records left out). A book without a survey
// file number or field assistant takes the job's, and keeps it.
void ListFieldBooks(std::vector<std::string>& rows);
// The UPI codes of the job and the plans that carry CP numbers and lots.
void ListCpNumbers(std::vector<std::string>& rows);

// The three lists in order. Completes the field books as ListFieldBooks
// does, whatever the user answers afterwards.
std::vector<std::string> ListVarloChecks();
