// Placeholder source for a test executable whose folders have no tests yet.
