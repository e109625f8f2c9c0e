/*
 * Plain lookups with no state: both compare the origin, and only the caption also depends on which
 * view is showing.
 */
#include "home/SettingBackRoute.h"

#include "home/SettingViewType.h"

const char* SettingBackRoute::captionKey(SettingPushFromLayer pushFrom, int view) {
    return pushFrom == kSettingPushFromMainLayer && view == kSettingViewTypeBoard ? "HOME" : "BACK";
}

SettingBackRoute::Destination SettingBackRoute::destination(SettingPushFromLayer pushFrom) {
    return pushFrom == kSettingPushFromMainLayer ? Destination::Landing : Destination::FriendsRanking;
}
