#pragma once
// A scripted drawing window for route picking: "Define New Lot" answers
// from a script (a text typed, or Cancel when it runs out or holds
// nullopt), and the window keeps one route picking dialog form, which it
// cancels when it closes it, as the real window does. Picks and the pick
// tolerance are a ScriptedDrawingView's.

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "compute/RouteBuilder.h"
#include "compute/RouteDefineForm.h"
#include "support/ScriptedDrawingView.h"

class RoutePickingView : public ScriptedDrawingView {
public:
    ~RoutePickingView() override { m_form.reset(); }

    int16_t AskNewLotNumber(std::string& number) override {
        ++m_lotQuestions;
        if (m_lotNumbers.empty()) return 0;
        const std::optional<std::string> typed = m_lotNumbers.front();
        m_lotNumbers.pop_front();
        NewLotForm form;
        if (!typed || form.OnOK(*typed) != NewLotForm::Close::Ok) return 0;
        number = form.m_lotNumber;
        return 1;
    }
    RouteDefineForm* OpenRouteDialog(RouteBuilder& builder) override {
        m_form = std::make_unique<RouteDefineForm>(builder);
        ++m_dialogsOpened;
        return m_form.get();
    }
    RouteDefineForm* GetRouteDialog() const override { return m_form.get(); }
    void CloseRouteDialog() override {
        if (!m_form) return;
        m_form->OnCancel();
        m_form.reset();
    }

    std::deque<std::optional<std::string>> m_lotNumbers;
    int m_lotQuestions = 0;
    int m_dialogsOpened = 0;
    RouteBuilder m_builder;

private:
    std::unique_ptr<RouteDefineForm> m_form;
};
