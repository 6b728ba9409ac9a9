#pragma once
// The one pattern for a process-wide model that QML reads as a singleton (QML_SINGLETON): QML gets the same
// instance C++ uses, and never takes ownership of it.
//
//     static Store& shared() { return sharedInstance<Store>(); }
//     static Store* create(QQmlEngine*, QJSEngine*) { return qmlSharedInstance<Store>(); }
class QObject;

namespace quillar {

// Made on first use on the main thread; lives as long as the process.
template <typename T>
T& sharedInstance() {
    static T* instance = new T;
    return *instance;
}

// Tells the QML engines that C++ owns the object.
void keepOwnershipInCpp(QObject* object);

template <typename T>
T* qmlSharedInstance() {
    T* instance = &T::shared();
    keepOwnershipInCpp(instance);
    return instance;
}

}  // namespace quillar
