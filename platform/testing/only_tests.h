#pragma once
// Every header of the test session starts here: the session is a library of its own, linked by
// tests, benchmarks and tools only, and only they are built with the switch below. The games and
// the shipped programs never see it.
#ifndef CARDGAMES_TEST_SESSION
#error "the test session belongs to tests, benchmarks and tools; the games never include it"
#endif
