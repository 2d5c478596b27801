// Stands in for a libcurl that lacks its functions.
