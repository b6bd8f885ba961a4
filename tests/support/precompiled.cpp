// Only the precompiled header the test programs share is made from this target.
