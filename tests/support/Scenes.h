// Test helpers for the scene manager.
#pragma once

#include "scene/C_SceneManager.h"

// Deletes the running scene and one still pending, leaving the manager empty, as
// at the start of the program.
inline void DeleteAllScenesForTest()
{
    C_SceneManager& manager = C_SceneManager::GetInstance();
    if (manager.IsChangePending())
        delete manager.Next;
    manager.Next = manager.Current;
    manager.ChangeScene(nullptr);
    manager.Update();
}
