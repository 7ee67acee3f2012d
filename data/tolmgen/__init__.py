"""Generator of the default TOLM dictionary from Debian's word data."""
