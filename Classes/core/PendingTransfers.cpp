/*
 * Keeps requests and downloads in two retained lists and clears the delegate of each entry before
 * a list is emptied, so dropping an entry here also means it no longer reports to the screen.
 */
#include "core/PendingTransfers.h"

#include "engine/base/Array.h"
#include "server/ImageConnection.h"
#include "server/JSONManager.h"

namespace {

engine::Array* newList() {
    engine::Array* list = engine::Array::create();
    list->retain();
    return list;
}

template <class T>
void detachEach(engine::Array* list) {
    if (!list) return;
    for (engine::Ref* object : *list) static_cast<T*>(object)->setDelegate(nullptr);
}

}  // namespace

PendingTransfers::PendingTransfers() : requests_(newList()), downloads_(newList()) {}

PendingTransfers::~PendingTransfers() { release(); }

void PendingTransfers::add(JSONManager* request) {
    if (request) requests_->addObject(request);
}

void PendingTransfers::add(ImageConnection* download) {
    if (download) downloads_->addObject(download);
}

void PendingTransfers::detachAll() {
    detachEach<JSONManager>(requests_);
    detachEach<ImageConnection>(downloads_);
}

void PendingTransfers::detachAndDropDownloads() {
    detachEach<ImageConnection>(downloads_);
    downloads_->removeAllObjects();
}

void PendingTransfers::detachAndReplace() {
    release();
    requests_ = newList();
    downloads_ = newList();
}

// Leaves both members null, so detachAndReplace has to make new lists before the next add. The
// null checks here and in detachEach let it run again on lists already gone.
void PendingTransfers::release() {
    detachAll();
    for (engine::Array** list : {&requests_, &downloads_}) {
        if (!*list) continue;
        (*list)->removeAllObjects();
        (*list)->release();
        *list = nullptr;
    }
}
