brisel_area_peers(dadi)
