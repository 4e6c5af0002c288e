no blocks here
