// The one way an owner lets go of the objects it made: each is released (its
// models, textures and sounds dropped), then deleted, and the owner's pointer
// nulled; a list is emptied and its storage freed.
#pragma once

#include <vector>

template <class T>
void ReleaseAndDelete(T*& object)
{
    if (!object)
        return;
    object->Release();
    delete object;
    object = nullptr;
}

// Null entries are skipped.
template <class T>
void ReleaseAll(std::vector<T*>& objects)
{
    for (T*& object : objects)
        ReleaseAndDelete(object);
    std::vector<T*>().swap(objects);
}
