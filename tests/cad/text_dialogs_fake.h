#pragma once
// Text dialogs answered by the test: each Run calls the test's handler on
// the opened form (which may change it and run its OK), records the form,
// and answers what the handler answers (Cancel without one).

#include <functional>
#include <string>
#include <vector>

#include "cad/TextDialogForms.h"

// What a handler answers after running the form's OK.
inline int16_t OkAnswer(bool ok) { return ok ? int16_t{1} : int16_t{0}; }

class ScriptedTextDialogs : public TextDialogService {
public:
    ScriptedTextDialogs() { SetTextDialogs(this); }
    ~ScriptedTextDialogs() override { SetTextDialogs(nullptr); }

    std::function<int16_t(TextAttrForm&)> onTextAttribute;
    std::function<int16_t(TextLabelForm&)> onTextLabel;
    std::function<int16_t(BrgDistAttrForm&)> onBrgDist;
    std::function<int16_t(FontForm&)> onFont;
    std::vector<std::string> opened;  // dialog numbers in order

    int16_t RunTextAttribute(TextAttrForm& form) override {
        opened.push_back("101");
        return onTextAttribute ? onTextAttribute(form) : int16_t{0};
    }
    int16_t RunTextLabel(TextLabelForm& form) override {
        opened.push_back("204");
        return onTextLabel ? onTextLabel(form) : int16_t{0};
    }
    int16_t RunBrgDist(BrgDistAttrForm& form) override {
        opened.push_back("102");
        return onBrgDist ? onBrgDist(form) : int16_t{0};
    }
    int16_t RunFont(FontForm& form) override {
        opened.push_back("216");
        return onFont ? onFont(form) : int16_t{0};
    }
};
