// How owned game objects end: one released, deleted and its pointer nulled, so
// a second release finds nothing; and lists of them (effects, scraps), updated
// in order, an object whose Update reports it is over being freed and erased on
// the spot.
#pragma once

#include <cstddef>
#include <vector>

// Released, deleted and nulled; a null pointer is skipped.
template <class Object>
void ReleaseAndDelete(Object*& object)
{
    if (!object)
        return;
    object->Release();
    delete object;
    object = nullptr;
}

// Every entry released and deleted, then the storage itself freed.
template <class Object>
void ReleaseAll(std::vector<Object*>& objects)
{
    for (Object*& object : objects)
        ReleaseAndDelete(object);
    std::vector<Object*>().swap(objects);
}

// Updates every object in order; one whose Update returns false is freed and
// erased, and the one that moves into its place is updated next. The size is
// read anew each step, so objects appended before the call are updated too.
// Null entries are skipped.
template <class Object>
void UpdateAll(std::vector<Object*>& objects)
{
    for (std::size_t i = 0; i < objects.size();) {
        Object* object = objects[i];
        if (object && !object->Update()) {
            ReleaseAndDelete(object);
            objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}
