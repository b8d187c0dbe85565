/*
 * Exposes the entry's identifier and token to the visitor by name.
 */
#include "services/AdjustEventTracker.hpp"

void AdjustEventTracker::fields(engine::FieldVisitor& v) {
  v.field("uniqueIdentifier", uniqueIdentifier);
  v.field("eventTokenForAndroid", eventTokenForAndroid);
}
