// The end of an owned game object: released, deleted and its pointer nulled, so
// a second release finds nothing. A null pointer is skipped.
#pragma once

template <class Object>
void ReleaseOwned(Object*& object)
{
    if (!object)
        return;
    object->Release();
    delete object;
    object = nullptr;
}
