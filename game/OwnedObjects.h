// Lists of owned game objects (effects, scraps): each entry ends the way every
// owned object does (ReleaseOwned), and the lists are updated in order, an
// object whose Update reports it is over being freed and erased on the spot.
#pragma once

#include "game/ReleaseOwned.h"

#include <cstddef>
#include <vector>

// The same end as ReleaseOwned, by the name the effect, gimmick and boar code use.
template <class Object>
void ReleaseAndDelete(Object*& object)
{
    ReleaseOwned(object);
}

// Every entry released and deleted, then the storage itself freed.
template <class Object>
void ReleaseAll(std::vector<Object*>& objects)
{
    for (Object*& object : objects)
        ReleaseOwned(object);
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
            ReleaseOwned(object);
            objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}
