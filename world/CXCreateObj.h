#pragma once

class CXObj;

// Turns an object id into a ready world object: constructs its class, binds
// the sprite slot, starts the first motion, sets scale, size and starting
// values, stamps the id and list type and appends it to the object manager.
// The recipes are data tables in CXCreateObjTable.cpp.
class CXCreateObj {
public:
    // While 1, Set appends what it creates to the object manager.
    static inline int m_bAddList = 1;

    // The first recipe table; with m_bAddList also the second, and the
    // object is appended (null, logged, when there is no object manager to
    // own it). m_bAddList is 1 again afterwards.
    static CXObj* Set(int id);
    // The second recipe table; appends nothing.
    static CXObj* SetEx(int id);
    // Writes the id and appends obj to the list of its m_iListType; without
    // an object manager (logged) the object stays the caller's.
    static void AddList(CXObj* obj, int id);
    // Creates with both tables into the list the caller names.
    static CXObj* SetGroup(int id, int listType);
};
