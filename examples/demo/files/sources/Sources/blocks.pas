{ LIRK 3.0 demo distribution: placeholder for the source text of the block library. }
