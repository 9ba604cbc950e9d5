#pragma once
// A field book, or a reference record, named by lines and stations. The
// job store owns every one of them: filed ones under their names, and the
// reference records that stations make for themselves beside those.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/JobGeneration.h"
#include "platform/Object.h"

// Removes leading and trailing blanks, tabs, carriage returns and line
// feeds, so a name read from a CRLF file never keeps its "\r".
void TrimBlanks(std::string& text);

// Why a line's field book (or reference) cannot be named `name`: the line
// records write the book and its page as one field, "FB1/12", and every
// reader takes the text after the first "/" for the page, so a name holding
// a "/" would come back as another book and page. Empty when it can.
// `what` names the field as the user knows it ("field book", "CP number").
std::string FieldBookNameFault(std::string_view name, const char* what = "field book");

enum FieldBookKind : uint8_t {
    kFieldBook = 1,
    kReferenceRecord = 2,
};

class LineFieldBook : public CObject {
    DECLARE_SERIAL(LineFieldBook)
public:
    // Longest name a constructor keeps.
    static constexpr size_t kMaxNameLength = 10;

    // Empty name, a field book.
    LineFieldBook() = default;
    // The name cut to its first kMaxNameLength characters, not trimmed.
    explicit LineFieldBook(std::string_view name);
    // As above; a longer name given is also cut in the caller's string.
    explicit LineFieldBook(std::string& name);

    // Name, kind, then from version 13 field assistant and survey file
    // number. A name read is trimmed.
    void Serialize(Archive& ar) override;

    const std::string& GetName() const { return m_name; }
    void GetName(std::string& out) const { out = m_name; }
    void GetNameChars(std::string& out) const { out = m_name; }
    // The setters store the name unchanged: no trimming, no cutting.
    void SetName(const std::string& name) { m_name = name; }
    void SetNameText(std::string_view name) { m_name.assign(name); }

    uint8_t GetKind() const { return m_kind; }
    void SetKind(uint8_t kind) { m_kind = kind; }
    const std::string& GetFieldAssistant() const { return m_fieldAssistant; }
    void SetFieldAssistant(const std::string& name) { m_fieldAssistant = name; }
    const std::string& GetSurveyFileNumber() const { return m_surveyFileNumber; }
    void SetSurveyFileNumber(const std::string& number) { m_surveyFileNumber = number; }

    // Entry grids that show the book; not stored.
    uint8_t GetOpenWindowCount() const { return m_openWindows; }
    void SetOpenWindowCount(uint8_t count) { m_openWindows = count; }

    // Files the record in the current job store under its name (the store
    // takes it over); 0 when no job is open.
    int16_t AddToJob();

private:
    Saved<std::string> m_name;
    Saved<uint8_t> m_kind = kFieldBook;
    Saved<std::string> m_fieldAssistant;
    Saved<std::string> m_surveyFileNumber;
    uint8_t m_openWindows = 0;
};
