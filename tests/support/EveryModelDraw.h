// For tests that count what a piece asks the model shader to draw: while a
// SubmitEveryModelDraw lives, the model shader submits every subset, also those
// it would leave out because they cannot change a pixel.
#pragma once

#include "framework/ZuShaderManager.h"

class SubmitEveryModelDraw {
public:
    SubmitEveryModelDraw() { ZuShaderManager::GetInstance().ModelShader.LeaveOutInvisibleDraws = false; }
    ~SubmitEveryModelDraw() { ZuShaderManager::GetInstance().ModelShader.LeaveOutInvisibleDraws = true; }
    SubmitEveryModelDraw(const SubmitEveryModelDraw&) = delete;
    SubmitEveryModelDraw& operator=(const SubmitEveryModelDraw&) = delete;
};
