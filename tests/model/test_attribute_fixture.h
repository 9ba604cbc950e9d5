#pragma once
// A fresh workspace for each display-value test, so region mode, DXF
// settings and the open job never leak from one test into another.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/Workspace.h"

class DisplayValueTest : public ::testing::Test {
protected:
    DisplayValueTest() { SetWorkspace(&m_workspace); }
    ~DisplayValueTest() override { SetWorkspace(nullptr); }

    // Opens a job of the given class of survey and area decimals.
    JobInfo& OpenJob(int16_t surveyClass, int16_t areaDecimals = 0) {
        auto job = std::make_unique<JobInfo>();
        job->SetSurveyClass(surveyClass);
        job->SetAreaDecimals(areaDecimals);
        JobInfo& ref = *job;
        m_workspace.SetJobInfo(std::move(job));
        return ref;
    }

    Workspace m_workspace;
};

// Texts are Windows-1252 bytes: the degree sign is 0xB0, the superscript
// two 0xB2, and the plain DXF degree sign 0xF8.
#define DEG "\xB0"
#define SQ "\xB2"
