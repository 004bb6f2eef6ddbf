#include "scene/C_SceneManager.h"

C_SceneManager& C_SceneManager::GetInstance()
{
    static C_SceneManager instance;
    return instance;
}

void C_SceneManager::ChangeScene(C_Scene* scene)
{
    Next = scene;
}

void C_SceneManager::Update()
{
    if (Next != Current) {
        delete Current;
        Current = Next;
    }
    if (Current)
        Current->Frame();
}

C_SceneManager::~C_SceneManager()
{
    // A scene requested in the last frame was never adopted; it is released too.
    if (Next != Current)
        delete Next;
    delete Current;
}
